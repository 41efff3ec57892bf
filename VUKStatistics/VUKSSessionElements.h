#pragma once

#include "VUKSSession.h"

#include <array>

// The value elements of a "Session" element in file order, each tied to the
// session field it carries. The writer and the reader both walk this one
// table, so the two can never disagree on names or order.
struct VUKSSessionElement {
    enum class Kind { Text, Date, Counter };

    const char *name;
    Kind kind;
    QString (VUKSSession::*text)() const = nullptr;
    void (VUKSSession::*setText)(const QString &) = nullptr;
    qint64 (VUKSSession::*counter)() const = nullptr;
    void (VUKSSession::*setCounter)(qint64) = nullptr;
};

class VUKSSessionElements {
public:
    static constexpr std::size_t Count = 23;
    static const std::array<VUKSSessionElement, Count> &all();
};
