#pragma once

#include "VUKBatchInfo.h"
#include "VUKDataManager.h"
#include "VUKMainWindowControlling.h"

#include <QList>

#include <functional>

// A main window for the enter-data mode's tests that moves between documents
// as the application's does: it asks the mode first, then makes the next
// (previous) document current and shows it with `show`. `ShownMode` is the
// headless mode or its view controller.
template<class ShownMode> class VUKEnterDataTestWindow : public VUKMainWindowControlling {
public:
    VUKEnterDataTestWindow(VUKBatchInfo &info, VUKDataManager &data, std::function<void(ShownMode &)> show)
        : m_info(info), m_data(data), m_show(std::move(show))
    {
    }
    ShownMode *mode = nullptr;

    void selectNextDocument() override { move(+1); }
    void selectPrevDocument() override { move(-1); }
    std::int32_t nextMode() const override { return m_nextMode; }
    void setNextMode(std::int32_t next) override { m_nextMode = next; }
    void selectNextTab() override { tabsSelected.append(m_nextMode); }
    void openBatchForKeyingWithRole(std::int32_t) override { }
    void enableArbitrateMode(bool) override { }
    QWidget *mainWindow() const override { return nullptr; }

    // The modes selected, in order.
    QList<std::int32_t> tabsSelected;

private:
    std::int32_t m_nextMode = EnterDataMode;

    void move(int step)
    {
        const bool may = step > 0 ? mode->canNavigateForward() : mode->canNavigateBackvard();
        const qint64 next = m_info.currentDocIndex() + step;
        if (!may || next < 1 || next > m_info.docCount())
            return;
        m_info.setCurrentDocIndex(next);
        m_info.setCurrentDocType(m_data.docTypeForDocIndex(next));
        m_show(*mode);
    }

    VUKBatchInfo &m_info;
    VUKDataManager &m_data;
    std::function<void(ShownMode &)> m_show;
};
