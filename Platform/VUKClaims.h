#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

// A set of keys that work in progress holds, each as often as it is held:
// what a clean-up must leave alone while the work runs (the files being
// saved, the image sets being downloaded). A Claim holds its key for its
// lifetime; any thread may claim and ask.
class VUKClaims {
public:
    class Claim {
    public:
        Claim(VUKClaims &claims, QString key);
        ~Claim();
        Claim(const Claim &) = delete;
        Claim &operator=(const Claim &) = delete;

    private:
        VUKClaims &m_claims;
        QString m_key;
    };

    bool isClaimed(const QString &key) const;
    // Runs `work` while no claim begins or ends; `claimed` answers as
    // isClaimed() does (which must not be called within).
    void whileHeld(const std::function<void(const std::function<bool(const QString &key)> &claimed)> &work) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, int> m_counts;
};
