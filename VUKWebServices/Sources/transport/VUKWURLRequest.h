#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One HTTP request of a JSON call: its method in capitals, its address, its
// header lines in the order they are sent ("Name: value"), its body and how
// long the transfer may go without a byte moving. GET requests carry no body;
// every other method sends its body, an empty one with "Content-Length: 0".
struct VUKWURLRequest {
    static constexpr int kDefaultIdleTimeoutSeconds = 60;

    std::string method = "GET";
    std::string url;
    std::vector<std::string> headerLines;
    std::string body;
    int idleTimeoutSeconds = kDefaultIdleTimeoutSeconds;
};

// The head of an HTTP response: its status code.
struct VUKWHTTPURLResponse {
    long statusCode = 0;
};
