// The frames of the DDE socket transport (dde_socket.h), shared by its client
// calls, its server and the raw window-message conversation.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace win::dde_wire {

using Clock = std::chrono::steady_clock;

inline constexpr char kConnect = 'C';
inline constexpr char kAccept = 'A';
inline constexpr char kRefuse = 'N';
inline constexpr char kRequest = 'R';
inline constexpr char kData = 'D';
inline constexpr char kExecute = 'E';
inline constexpr char kTerminate = 'T';

int RemainingMs(Clock::time_point deadline);
std::string FrameOf(char type, const std::string& payload);
// Writes all bytes to a non-blocking socket before the deadline.
bool SendAll(int fd, const std::string& data, Clock::time_point deadline);
// One whole frame, or no value on a time-out, a close or a malformed frame.
std::optional<std::pair<char, std::string>> ReceiveFrame(int fd, Clock::time_point deadline);
// A non-blocking socket connected to the service socket name in dir, or -1.
int ConnectTo(const std::filesystem::path& dir, const std::string& name);

}  // namespace win::dde_wire
