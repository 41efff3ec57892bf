#pragma once

#include <QDialog>

class QPlainTextEdit;

// Help › Keyboard Shortcuts: the list of keys, one "keys<TAB>command" line
// each with the menus' titles between, in a scrolling text a keyer can read
// and select but not change; a title is bold after an empty line. The list
// is longer than a laptop screen is high, so the window takes at most two
// thirds of the screen's height and scrolls.
class VUKShortcutKeysDialog : public QDialog {
    Q_OBJECT

public:
    VUKShortcutKeysDialog(const QString &title, const QString &list, QWidget *parent);

    // A line of the list that names a group of keys (a menu's title, the
    // grids, the pick lists) rather than keys.
    static bool isHeading(const QString &line);
    const QPlainTextEdit *listView() const { return m_list; }

private:
    QPlainTextEdit *m_list;
};
