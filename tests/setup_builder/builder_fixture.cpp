#include "builder_fixture.h"

namespace {

// "setup_builder\<suite>_<test>", a '/' of a parameterised name made '_'
// by the folder itself.
std::string folderName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string("setup_builder\\") + info->test_suite_name() + "_" + info->name();
}

// The tool writes text through the C library, which ends lines with CR LF.
std::string withLineFeeds(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) result.push_back(text[i]);
  return result;
}

}  // namespace

BuilderTest::BuilderTest() : folder(folderName()), dir(folder.path) {}

void BuilderTest::SetUp() { ASSERT_TRUE(folder.made()) << dir << ": error " << folder.error; }

void BuilderTest::TearDown() {
  EXPECT_TRUE(test_files::removeTree(dir)) << "test folder left behind, error " << GetLastError();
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
  ASSERT_TRUE(test_files::writeTextFile(path(relative), bytes))
      << relative << ": error " << GetLastError();
}

ToolRun BuilderTest::tool(const std::string& args) {
  ToolRun run;
  const std::string commandLine = quoted(test_files::programPath("setupbuilder.exe")) + " " + args;
  if (!child_process::runWithInput(commandLine, "", 30000, &run.out, &run.err, &run.exitCode)) {
    ADD_FAILURE() << "setupbuilder did not run to its end within 30 s (error " << GetLastError()
                  << "): " << args;
  }
  run.out = withLineFeeds(run.out);
  run.err = withLineFeeds(run.err);
  return run;
}
