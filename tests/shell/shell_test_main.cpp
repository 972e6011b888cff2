// Runs the QtTest class named by the first argument (all without one).
#include <QApplication>
#include <QTest>
#include <cstring>
#include <functional>
#include <map>

#include "shell_tests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // std::map iterates by name, so classes run in alphabetical order, not in the order listed here.
  // Each factory makes a fresh object.
  const std::map<std::string, std::function<QObject*()>> classes = {
      {"CommandLineTest", [] { return new CommandLineTest; }},
      {"OptionsTest", [] { return new OptionsTest; }},
      {"LogWindowTest", [] { return new LogWindowTest; }},
      {"ExclusionTest", [] { return new ExclusionTest; }},
      {"LanguageTest", [] { return new LanguageTest; }},
      {"BadInputTest", [] { return new BadInputTest; }},
      {"RoadTest", [] { return new RoadTest; }},
      {"InstanceTest", [] { return new InstanceTest; }},
      {"SpeedIndexTest", [] { return new SpeedIndexTest; }},
      {"ActFormTest", [] { return new ActFormTest; }},
      {"FreePascalWindowTest", [] { return new FreePascalWindowTest; }},
      {"BuildChangeTest", [] { return new BuildChangeTest; }},
  };
  int failed = 0;
  for (const auto& [name, make] : classes) {
    // With an argument, only the class of that name runs; an unknown name runs none and returns 0.
    if (argc > 1 && name != argv[1]) continue;
    std::unique_ptr<QObject> test(make());
    // An argument count of 1 keeps QtTest from parsing the class name as an option. qExec returns
    // the failure count, which is summed here and reduced to 0 or 1 below.
    failed += QTest::qExec(test.get(), 1, argv);
  }
  return failed == 0 ? 0 : 1;
}
