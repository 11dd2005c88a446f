#pragma once
// A program run as a shell runs it, each argument quoted on its own: its exit status and
// what it wrote, for the tests of the tools and of the installed game.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int status = -1;  // -1 when it did not exit by itself
    std::string out, err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `input` becomes standard input; the files of the run go to the folder `scratch`.
inline ProgramRun RunProgram(const std::filesystem::path& scratch, const std::string& program,
                             const std::vector<std::string>& args, const std::string& input = "") {
    std::string command = ShellQuote(program);
    for (const std::string& a : args) command += " " + ShellQuote(a);
    std::ofstream(scratch / "in") << input;
    command += " <" + ShellQuote((scratch / "in").string()) + " >" + ShellQuote((scratch / "out").string()) +
               " 2>" + ShellQuote((scratch / "err").string());
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(scratch / "out");
    run.err = ReadFile(scratch / "err");
    return run;
}

} // namespace testsupport
