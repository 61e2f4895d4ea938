#include "game/sdk/AnalyticsSdk.h"

#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/UserPaths.h"

namespace Quorvane::Sdk {

AnalyticsSdk& AnalyticsSdk::Instance() {
    static AnalyticsSdk instance;
    return instance;
}

std::filesystem::path AnalyticsSdk::DefaultOutputFile() { return Engine::UserPaths::DataDir() / "analytics.jsonl"; }

void AnalyticsSdk::SetOutputFile(std::optional<std::filesystem::path> file) {
    outputFile = std::move(file);
    outputFailed = false;
}

void AnalyticsSdk::ReportUserProfile(const UserProfile& profile) {
    lastProfile = profile;
    ++profileReportCount;
    if (!outputFile) return;
    nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
    for (const UserProfile::Attribute& attribute : profile.Attributes())
        std::visit([&](auto value) { attributes[attribute.Name] = value; }, attribute.Value);
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["profile"] = std::move(attributes);
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsSdk::Reset() {
    outputFile.reset();
    outputFailed = false;
    lastProfile.reset();
    profileReportCount = 0;
}

void AnalyticsSdk::Append(const std::string& line) {
    std::ofstream out(*outputFile, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (out) return;
    if (!outputFailed)
        Engine::Log::Error("Analytics: cannot append to \"{}\"; reports stay in memory", outputFile->string());
    outputFailed = true;
}

}  // namespace Quorvane::Sdk
