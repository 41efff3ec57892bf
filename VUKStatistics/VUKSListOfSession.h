#pragma once

#include "VUKSSession.h"

// A run of consecutive sessions that share one step type.
class VUKSListOfSession {
public:
    VUKSListOfSession() = default;
    explicit VUKSListOfSession(const QString &stepType) : m_steptype(stepType) { }

    QString steptype() const { return m_steptype; }
    void setSteptype(const QString &steptype) { m_steptype = steptype; }

    // Two views of the same ordered list.
    const VUKSSessionList &sessions() const { return m_sessions; }
    VUKSSessionList &sessionList() { return m_sessions; }

    void addSession(std::shared_ptr<VUKSSession> session) { m_sessions.append(std::move(session)); }

private:
    QString m_steptype;
    VUKSSessionList m_sessions;
};
