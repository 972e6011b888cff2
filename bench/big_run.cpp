/*
 * Writes one synthetic set of result files for the viewer benchmarks: a .tx2 header line, a .tx3
 * file list, and a .txt with one line per method, each made of a fixed header and two entry lists.
 * Function-local statics make the writing happen only on the first call, and every later call
 * returns the same path. The BenchDir static is built before the files are written and destroyed
 * at process exit, which removes the directory. Per-method numbers come from an xorshift step on a
 * fixed 64-bit seed, so every process writes the same content.
 */
#include "bench/big_run.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "common/utf8_stream.h"

namespace kv::bench {

namespace {

std::string Entries(int self, uint64_t seed) {
  std::string out = "16;";
  for (int k = 0; k < 15; ++k) {
    // Other method ids stay within 1..kMethods; for example, self 1 and k 1 give (1 + 7919) %
    // 65499 + 1 = 7921.
    int other = (self + k * 7919) % kMethods + 1;
    out += std::to_string(other) + ";" + std::to_string(k + 1) + ";" +
           std::to_string(1000000 - k * 1000 - seed % 997) + ";";
  }
  // This last entry has id 0, which brings the list to the sixteen entries its leading count
  // announces: 15 from the loop plus this one.
  return out + "0;3;1500;";
}

// The result files live in a directory of their own, removed at exit.
struct BenchDir {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("kv_viewer_bench_" + std::to_string(::getpid())))
                         .string();
  BenchDir() { std::filesystem::create_directories(path); }
  ~BenchDir() { std::filesystem::remove_all(path); }
};

}  // namespace

std::string WriteRun() {
  static BenchDir benchDir;
  static const std::string path = [] {
    const std::string& dir = benchDir.path;
    std::string base = dir + "/big";
    {
      kv::TUTF8Stream tx2(base + ".tx2", 1);
      tx2.WriteLn("1;3000;MINMAXON;CALLGRON;;bench");
      kv::TUTF8Stream tx3(base + ".tx3", 1);
      tx3.WriteLn("1,big.pas;1");
      kv::TUTF8Stream txt(base + ".txt", 1);
      uint64_t seed = 88172645463325252ull;
      for (int i = 1; i <= kMethods; ++i) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        // calls lies in 1..5000 and net is at least calls, so net / calls below is at least 1 and
        // never divides by zero; gross is never below net.
        uint64_t calls = seed % 5000 + 1;
        uint64_t net = seed % 900000000 + calls;
        uint64_t gross = net + seed % 1000000;
        char head[512];
        std::snprintf(head, sizeof head,
                      "1;Unit%03d;TClass%02d;Method%05d;%.2f;%llu;%llu;%llu;%llu;%llu;%llu;%llu;%llu;%llu;%.2f;%d;",
                      i % 300, i % 40, i, (net % 10000) / 100.0, (unsigned long long)calls,
                      (unsigned long long)(net / calls / 2), (unsigned long long)(net / calls),
                      (unsigned long long)(net / calls * 2), (unsigned long long)net,
                      (unsigned long long)(gross / calls / 2), (unsigned long long)(gross / calls),
                      (unsigned long long)(gross / calls * 2), (unsigned long long)gross,
                      (gross % 10000) / 100.0, i);
        txt.WriteLn(std::string(head) + Entries(i, seed) + Entries(i + 3, seed >> 3));
      }
    }
    return base + ".txt";
  }();
  return path;
}

}  // namespace kv::bench
