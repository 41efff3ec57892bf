#pragma once

#include <QStringView>
#include <QVarLengthArray>

// The UTF-8 form of a text, NUL-terminated, kept on the stack when the text is
// short (internal to the library): the match tests convert every subject and
// should not pay for a heap allocation each time. The bytes are those of
// QString::toUtf8() (an unpaired surrogate becomes "?"), so that offsets agree
// with the walks, which convert with it.
class VUKFUtf8Text {
public:
    explicit VUKFUtf8Text(QStringView text);

    const char *data() const { return m_bytes.constData(); }
    qsizetype size() const { return m_size; }
    // Bytes before the first NUL character (all of them when there is none).
    qsizetype sizeBeforeNul() const { return m_sizeBeforeNul; }

private:
    QVarLengthArray<char, 256> m_bytes;
    qsizetype m_size = 0;
    qsizetype m_sizeBeforeNul = -1;
};
