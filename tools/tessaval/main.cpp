// tessaval AUTO: measures the speed index and stores it as LOCALINDEX, where
// the window program waits for it at start. Without AUTO it prints it too.
#include <cstdio>
#include <string_view>

#include "platform/settings_store.h"
#include "tools/tessaval/speed_index.h"

int main(int argc, char** argv) {
  const bool automatic = argc > 1 && std::string_view(argv[1]) == "AUTO";
  const int index = kv::tessaval::MeasureSpeedIndex();
  kv::SettingsStore store;
  if (const int error = store.Write(kv::setting::kLocalIndex, index); error != 0) {
    std::fprintf(stderr, "tessaval: cannot write %s (errno %d)\n", store.Path().c_str(), error);
    return 1;
  }
  if (!automatic) std::printf("speed index %d written to %s\n", index, store.Path().c_str());
  return 0;
}
