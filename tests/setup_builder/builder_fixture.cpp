#include "builder_fixture.h"

#include <vector>

namespace {

void removeTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string full = folder + "\\" + name;
      SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        removeTree(full);
      else
        DeleteFileA(full.c_str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

HANDLE inheritableFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ, &inherit, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// The tool writes text through the C library, which ends lines with CR LF.
std::string withLineFeeds(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) result.push_back(text[i]);
  return result;
}

}  // namespace

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string readFile(const std::string& path) {
  std::string bytes;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return bytes;
  char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  fclose(file);
  return bytes;
}

void BuilderTest::SetUp() {
  char temp[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir = std::string(temp) + "setup_builder_" + info->name() + "_" + std::to_string(GetCurrentProcessId());
  removeTree(dir);  // leftovers of a crashed run
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << "error " << GetLastError();
}

void BuilderTest::TearDown() {
  removeTree(dir);
  EXPECT_EQ(GetFileAttributesA(dir.c_str()), INVALID_FILE_ATTRIBUTES) << "test folder left behind";
}

void BuilderTest::makeFolder(const std::string& relative) {
  std::string soFar = dir;
  size_t begin = 0;
  while (begin <= relative.size()) {
    size_t end = relative.find('\\', begin);
    if (end == std::string::npos) end = relative.size();
    soFar += "\\" + relative.substr(begin, end - begin);
    CreateDirectoryA(soFar.c_str(), nullptr);
    begin = end + 1;
  }
}

void BuilderTest::write(const std::string& relative, const std::string& bytes) {
  const size_t slash = relative.rfind('\\');
  if (slash != std::string::npos) makeFolder(relative.substr(0, slash));
  FILE* file = fopen(path(relative).c_str(), "wb");
  ASSERT_TRUE(file != nullptr) << relative;
  ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  ASSERT_EQ(fclose(file), 0);
}

std::string BuilderTest::read(const std::string& relative) const { return readFile(path(relative)); }

bool BuilderTest::exists(const std::string& relative) const {
  return GetFileAttributesA(path(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void BuilderTest::copyTree(const std::string& from, const std::string& relative) {
  makeFolder(relative);
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((from + "\\*").c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE) << from;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      copyTree(from + "\\" + name, relative + "\\" + name);
    else
      write(relative + "\\" + name, readFile(from + "\\" + name));
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

ToolRun BuilderTest::tool(const std::string& args) {
  ToolRun run;
  const std::string outPath = path("stdout.txt"), errPath = path("stderr.txt");
  HANDLE in = inheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = inheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = inheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process = {};
  std::string commandLine = quoted("Z:" PROGRAM_DIR "/setupbuilder.exe") + " " + args;
  std::vector<char> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back('\0');
  const BOOL started = CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process);
  const DWORD startError = GetLastError();
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  EXPECT_TRUE(started) << "CreateProcess failed, error " << startError;
  if (!started) return run;
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 5000);
    ADD_FAILURE() << "setupbuilder did not end within 30 s: " << args;
  }
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.out = withLineFeeds(readFile(outPath));
  run.err = withLineFeeds(readFile(errPath));
  DeleteFileA(outPath.c_str());
  DeleteFileA(errPath.c_str());
  return run;
}
