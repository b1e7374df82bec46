#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dispatch/app_handle.hpp"

// Writing the report files the interface renders, and reading a JSON analysis report back.
// Every check runs before the disk is touched; a failure is one fixed English text
// (dispatch::CommandError).
namespace quenbar::commands::reports {

inline constexpr std::size_t kHtmlReportByteLimit = 2u * 1024u * 1024u;
inline constexpr std::size_t kPdfReportByteLimit = 16u * 1024u * 1024u;

// Each save answers the trimmed path it wrote. The app handle only locates the application's
// own data folder, into which no report is ever written.
std::string save_analysis_report(const dispatch::AppHandle& app, const std::string& path,
                                 const std::string& content);
std::string save_pdf_report(const dispatch::AppHandle& app, const std::string& path,
                            const std::vector<std::uint8_t>& bytes);
std::string save_analysis_json_report(const dispatch::AppHandle& app, const std::string& path,
                                      const std::string& content);

// The file's whole text, unchanged, once its envelope checks out.
std::string read_analysis_json_report(const std::string& path);

}  // namespace quenbar::commands::reports
