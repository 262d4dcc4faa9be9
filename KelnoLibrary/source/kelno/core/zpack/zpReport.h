// The library's side of setReportHandler: one report per refusal.
#pragma once

#include <string>

namespace zp {

void report(const std::string& package, const std::string& member, const std::string& problem);

} // namespace zp
