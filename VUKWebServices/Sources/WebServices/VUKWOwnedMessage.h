#pragma once

#include "VUKAdbDeclarations.h"

#include <utility>

// A request or response message that one exchange owns, freed with its
// type's function (`adb_<Type>_free`) when the exchange ends. The
// operations of both facades hold their messages so.
template<class Message> class VUKWOwnedMessage {
public:
    using FreeFunction = VUKSoapStatus (*)(Message *, VUKSoapEnvironment *);

    VUKWOwnedMessage(Message *message, FreeFunction free, VUKSoapEnvironment &env)
        : m_message(message), m_free(free), m_env(env)
    {
    }
    ~VUKWOwnedMessage() { reset(); }
    VUKWOwnedMessage(const VUKWOwnedMessage &) = delete;
    VUKWOwnedMessage &operator=(const VUKWOwnedMessage &) = delete;

    Message *get() const { return m_message; }
    explicit operator bool() const { return m_message != nullptr; }
    // Hands the message over: the caller (or the message it is given to)
    // owns it now.
    Message *release() { return std::exchange(m_message, nullptr); }
    void reset()
    {
        if (m_message)
            m_free(std::exchange(m_message, nullptr), &m_env);
    }

private:
    Message *m_message;
    FreeFunction m_free;
    VUKSoapEnvironment &m_env;
};
