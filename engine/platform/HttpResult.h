#pragma once

#include <string_view>

namespace Engine {

/// How an HTTP request ended, by kind of outcome.
enum class HttpResult {
    /// Not sent yet, or still running.
    InProgress,
    /// Completed, and the server's status code is below 400.
    Success,
    /// No exchange with the server: the name did not resolve, the connection was refused, reset
    /// or timed out, the TLS handshake or certificate check failed, or the request was aborted.
    ConnectionError,
    /// The server answered, but with an error status (400 and up) or with something that is not
    /// valid HTTP.
    ProtocolError,
    /// The answer arrived but could not be taken in: too large, badly encoded, out of memory.
    DataProcessingError,
};

constexpr std::string_view ToString(HttpResult result) {
    switch (result) {
    case HttpResult::InProgress: return "InProgress";
    case HttpResult::Success: return "Success";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::ProtocolError: return "ProtocolError";
    case HttpResult::DataProcessingError: return "DataProcessingError";
    }
    return "";
}

} // namespace Engine
