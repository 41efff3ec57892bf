#pragma once

#include "VUKInformationController.h"

#include <memory>

namespace Ui {
class ValidationRequest;
}

// The one notice that the current document still has invalid fields
// ("ValidationRequest"), begun as a sheet on the keying window by its owner.
// The same window serves every request.
class VUKValidationInfoController : public VUKInformationController {
    Q_OBJECT

public:
    // The single instance, made on the main thread at the first request from any thread.
    static VUKValidationInfoController *sharedController();

    ~VUKValidationInfoController() override;

private:
    explicit VUKValidationInfoController(QWidget *parent = nullptr);

    std::unique_ptr<Ui::ValidationRequest> m_ui;
};
