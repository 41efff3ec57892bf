#pragma once

#include "VUKModeFactory.h"

#include <QUrl>

// The modes of this build: the enter-data mode (VUKEnterDataModeController,
// moving between documents through the registered main window controller);
// each mode not built yet is a VUKUnavailableMode saying so (the image-set
// mode also names the keying service the program is pointed at). The modes'
// own targets replace these one by one.
class VUKApplicationModes : public VUKModeFactory {
public:
    explicit VUKApplicationModes(QUrl keyingServiceURL = {});

    std::unique_ptr<VUKImageSetMode> makeImageSetMode() override;
    std::unique_ptr<VUKModeController> makeEnterDataMode() override;
    std::unique_ptr<VUKModeController> makeArbitrateMode() override;
    std::unique_ptr<VUKModeController> makeSetFormTypeMode() override;

private:
    QUrl m_keyingServiceURL;
};
