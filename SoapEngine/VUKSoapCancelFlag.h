#pragma once

#include <atomic>
#include <memory>

// A flag whoever made an exchange may raise from any thread to end it early
// (the program's end): once it reads true, the transport sends nothing more
// and ends a transfer under way at once, as cancelled. Shared between the
// caller who raises it and the exchanges that read it; null: the exchange
// runs to its end or its timeout.
using VUKSoapCancelFlag = std::shared_ptr<const std::atomic<bool>>;
