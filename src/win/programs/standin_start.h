// Starting a stand-in server on demand: when no server answers a DDE service,
// a front end starts the stand-in program that serves it, waits for its
// "ready" line, and leaves it running; the stand-in ends by itself when idle.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace win {

class Env;

// True when a server in dde_dir accepts a conversation on service and topic.
bool DdeServiceAnswers(const std::filesystem::path& dde_dir, const std::string& service,
                       const std::string& topic);

// Where a front end looks for a stand-in: the program that the environment
// variable named by variable holds, alone, when it is set (empty: none);
// else beside the running program self under each of names in turn, then
// the places of others (such as the prefix's own copy and the build tree's).
std::vector<std::filesystem::path> StandInCandidates(
    const char* variable, const std::filesystem::path& self, const std::vector<std::string>& names,
    const std::vector<std::filesystem::path>& others);

// Whether a host file is a regular file the caller may execute.
bool IsProgram(const std::filesystem::path& file);

// Starts program with args (never through a shell), detached, so that it is
// nobody's child to collect and outlives its starter; its stdin is /dev/null
// and its stdout a pipe read until the line "ready". True when that line came
// within timeout_ms.
bool StartStandIn(const std::filesystem::path& program, const std::vector<std::string>& args,
                  int timeout_ms);

// True when a server of the prefix answers service and topic, or when none
// did and one of the candidate stand-ins, started in turn with "--prefix
// PREFIX --idle-exit SECONDS" (and "--exit-after-last SECONDS" when
// after_last_seconds is above 0) until one says it is ready, did so.
bool ServeOnDemand(const std::filesystem::path& prefix, const std::string& service,
                   const std::string& topic, const std::vector<std::filesystem::path>& candidates,
                   int idle_exit_seconds, int after_last_seconds = 0);

// The environment's Program Manager on demand: when nothing serves PROGMAN,
// its stand-in is started, the one beside the running program self
// (surfkeep-progman, or PROGMAN.EXE on a distribution medium), else the
// package's private one in <self's folder>/../lib/surfkeep, else the
// prefix's own PROGMAN.EXE in its Windows folder (an installation puts it
// there), else build_path; SURFKEEP_PROGMAN_STANDIN names another, or none
// when empty. It ends after idle_exit_seconds without a message, and
// after_last_seconds after its last conversation has ended.
bool ServeProgmanOnDemand(const Env& env, const std::filesystem::path& self,
                          const std::filesystem::path& build_path, int idle_exit_seconds,
                          int after_last_seconds);

}  // namespace win
