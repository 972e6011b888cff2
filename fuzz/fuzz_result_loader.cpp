// Any bytes as a run's result files through the loader and the models that read
// what it loaded: no crash, no read outside the data, and every call-graph entry
// left pointing at a record or a placeholder.
// The input is split at NUL bytes into .tx2, .txt, .nev and .hst; the first byte
// picks cycle mode, a filter, a threshold and emulation.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "viewer/call_graph.h"
#include "viewer/critical_path.h"
#include "viewer/details_table.h"
#include "viewer/result_loader.h"

namespace {

const std::string& WorkDir() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() /
                     ("kv_fuzz_loader_" + std::to_string(::getpid())))
                        .string();
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void Put(const std::string& path, const std::string& bytes, bool present) {
  if (!present) {
    std::filesystem::remove(path);
    return;
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void CheckLinks(const kv::RunModel& m) {
  for (int i = 1; i <= m.N; ++i) {
    const kv::TMessDaten& r = m.Record(i);
    if (r.anzcalled < 0 || r.anzcalled > kv::kCallListSize || r.anzcalling < 0 ||
        r.anzcalling > kv::kCallListSize) {
      std::abort();
    }
    for (auto list : {m.Callers(r), m.Callees(r)}) {
      for (const kv::TCallEntry& e : list) {
        if (!m.IsRecord(e.nr)) std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::vector<std::string> parts(4);
  std::size_t part = 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0 && part + 1 < parts.size()) {
      ++part;
    } else {
      parts[part] += static_cast<char>(data[i]);
    }
  }
  const std::string base = WorkDir() + "/prog";
  Put(base + ".tx2", parts[0], true);
  Put(base + ".txt", parts[1], !(flags & 0x40));
  Put(base + ".tx3", "1,a.pas;1\r\n", true);
  Put(base + ".nev", parts[2], part >= 2);
  Put(base + ".hst", parts[3], part >= 3);

  kv::RunModel m;
  kv::LoadNotifier quiet;
  m.settings.FDateiPfad = base + ".txt";
  m.settings.FHistoryPfad = base + ".hst";
  m.settings.FHistoryBearb = part >= 3;
  m.settings.ignoriere = (flags & 0x02) ? 10 : 0;
  m.settings.NamensFilter = flags & 0x04;
  m.settings.FilterName = (flags & 0x08) ? "*a" : "b*";
  if (flags & 0x10) {
    m.settings.CorrMHZ = 500;
    m.settings.CorrConst = 3;
    m.settings.emulationFactor = 1.5;
  }
  int run = (flags >> 5) & 1 ? 2 : 1;
  int code = kv::LoadRun(m, quiet, run, flags & 0x01, true, flags & 0x80);
  if (code != kv::kLoadOk) return 0;
  CheckLinks(m);
  for (int code2 : {2, 3, 6, 10, 17}) {
    auto order = kv::DetailsOrder(m, code2);
    kv::GridCsv(kv::DetailsGrid(m, order, code2 == 6));
  }
  for (int i = 1; i <= m.N; ++i) {
    kv::BuildCallGraph(m, i);
    kv::FindCriticalPath(m, i);
  }
  return 0;
}
