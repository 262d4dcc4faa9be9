// A test hook of the desktop host (`tdgame --kill-at POINT`): the process ends with SIGKILL the moment
// the code passes the named point, as a killed process or a power cut would end it there (nothing more
// is written, no destructor runs), so that a test can read back what the saved data holds at exactly
// that moment. With no point set, passing one costs a comparison.
#pragma once

#include <string>

namespace kelno {

// Reads "POINT" (its first passing) or "POINT@N" (its N-th passing, N from 1); false when the text
// does not read so.
bool parseKillPoint(const std::string& spec, std::string& name, long& passing);
// Sets the point of a text parseKillPoint reads; false, and nothing set, otherwise.
bool setKillPoint(const std::string& spec);
// Ends the process with SIGKILL when this is the point (and the passing) that was set.
void passKillPoint(const char* name);

} // namespace kelno
