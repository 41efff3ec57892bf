#pragma once

#include "VUKSoapEnvironment.h"
#include "VUKSoapSourceLocation.h"

#include <new>
#include <string_view>

// One call of an exported message function: the environment it reports
// through and the source position its log lines name (the generated function
// that made the call). Every function runs its work through `run`.
class VUKAdbCall {
public:
    explicit VUKAdbCall(VUKSoapEnvironment *env, VUKSoapSourceLocation where = VUKSoapSourceLocation::current())
        : m_env(env), m_where(where)
    {
    }

    VUKSoapEnvironment &env() const { return *m_env; }
    void logError(std::string_view text) const { m_env->log().error(text, m_where); }

    // Runs `body` for `object`: without an environment nothing can be
    // reported and `failure` is given; a null object sets error 2 (invalid
    // null parameter) and the status failure; otherwise the status is set to
    // success first. A failed allocation inside `body` sets error 1 (no
    // memory) and gives `failure`.
    template<class Result, class Body> Result run(const void *object, Result failure, Body body) const
    {
        if (!m_env)
            return failure;
        if (!object) {
            m_env->fail(VUKSoapErrorCode::InvalidNullParameter);
            return failure;
        }
        m_env->setStatus(VUKSoapStatus::Success);
        return guard(failure, body);
    }

    // The same for the functions that take no object (create).
    template<class Result, class Body> Result runWithoutObject(Result failure, Body body) const
    {
        if (!m_env)
            return failure;
        return guard(failure, body);
    }

private:
    template<class Result, class Body> Result guard(Result failure, Body body) const
    {
        try {
            return body();
        } catch (const std::bad_alloc &) {
            m_env->fail(VUKSoapErrorCode::NoMemory);
            return failure;
        }
    }

    VUKSoapEnvironment *m_env;
    VUKSoapSourceLocation m_where;
};
