/*
 * Decides which project the program opens. A project named on the command line wins when its file
 * exists and is then saved as the remembered PATH and PROJECT. Otherwise the remembered one is
 * used, cleared when its directory or file is gone. Names drop a .dpr extension, and file lookups
 * ignore case.
 */
#include "shell/startup_settings.h"

#include <filesystem>

#include "common/ascii_text.h"
#include "platform/file_name_case.h"
#include "platform/settings_store.h"
#include "project/path_list.h"

namespace kv::shell {
namespace {

namespace fs = std::filesystem;

// A .dpr is remembered without its extension; other project kinds with it.
std::string ProjectFileOf(const std::string& directory, const std::string& name) {
  // A name without an extension gets ".DPR", and the case-blind lookup finds "demo" as demo.dpr.
  return FindFileIgnoringCase(directory, fs::path(name).has_extension() ? name : name + ".DPR");
}

bool ProjectExists(const std::string& directory, const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(ProjectFileOf(directory, name), ec);
}

}  // namespace

std::string RememberedProjectName(const std::string& projectFile) {
  const fs::path path(projectFile);
  // Any case of .dpr is dropped: "Demo.DPR" gives "Demo", while "demo.lpi" stays "demo.lpi".
  if (!path.has_extension() || ToUpperAscii(path.extension().string()) == ".DPR") return path.stem().string();
  return path.filename().string();
}

std::string StartupProject::ProjectFile() const { return ProjectFileOf(directory, name); }

StartupProject ChooseStartupProject(const CommandLine& line, SettingsStore& store,
                                    const std::string& currentDir) {
  StartupProject project;
  if (line.level > 1) {
    // Windows paths from the add-in may use "\".
    const fs::path given(ToFileSystemPath(line.projectPath));
    const std::string name = RememberedProjectName(given.string());
    if (!name.empty()) {
      std::string dir = given.parent_path().string();
      // A bare name such as "demo.dpr" has no parent, so it resolves against currentDir through
      // ".".
      if (dir.empty()) dir = ".";
      const std::optional<std::string> resolved = ResolvePathList(dir, currentDir);
      dir = resolved ? *resolved : dir;
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
      if (ProjectExists(dir, name)) {
        project.directory = dir;
        project.name = name;
        project.fromCommandLine = true;
        store.Write(setting::kPath, dir);
        store.Write(setting::kProject, name);
        // The line's mode applies only when the file was given with an extension; "demo" alone
        // opens without it.
        if (given.has_extension()) project.mode = line.Mode();
      } else {
        project.messages.emplace_back("Zantrovel: File does not exist",
                                      dir + "/" + (fs::path(name).has_extension() ? name : name + ".DPR"));
        project.messages.emplace_back("Zantrovel: Commandline parameters", line.Echo());
      }
    }
  }
  if (!project.fromCommandLine) {
    project.directory = store.Read(setting::kPath);
    project.name = store.Read(setting::kProject);
    std::error_code ec;
    if (project.directory == "???" || !fs::is_directory(project.directory, ec)) {
      project.directory.clear();
      project.name.clear();
    } else if (project.name == "???" || !ProjectExists(project.directory, project.name)) {
      project.name.clear();
    }
  }
  return project;
}

}  // namespace kv::shell
