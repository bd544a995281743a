// Whether two DOS paths name the same file or folder on the host, whatever
// their spelling: "C:\DIST\.", "c:\dist\" and a drive that maps onto the
// same host folder all name C:\DIST.
#pragma once

#include <string>

namespace win {

class Env;

bool SamePlace(const Env& env, const std::string& a, const std::string& b);

}  // namespace win
