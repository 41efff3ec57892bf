#pragma once

#include <QList>

#include <memory>

// The configuration's record classes and the shared pointers through which
// they are handed out. Records belong to their table manager; a pointer kept
// by a caller keeps the record object alive, but once the configuration
// manager changes file the record is no longer part of any configuration.
class VUKCBatch;
class VUKCConfigInfo;
class VUKCConfigRow;
class VUKCConfigTable;
class VUKCDocumentType;
class VUKCHelpLink;
class VUKCProjectInfo;
class VUKCProperty;
class VUKCRectangleSize;
class VUKCReferencePoints;
class VUKCSectionDefinition;
class VUKCValue;

using VUKCBatchPtr = std::shared_ptr<VUKCBatch>;
using VUKCConfigInfoPtr = std::shared_ptr<VUKCConfigInfo>;
using VUKCConfigRowPtr = std::shared_ptr<VUKCConfigRow>;
using VUKCConfigTablePtr = std::shared_ptr<VUKCConfigTable>;
using VUKCDocumentTypePtr = std::shared_ptr<VUKCDocumentType>;
using VUKCHelpLinkPtr = std::shared_ptr<VUKCHelpLink>;
using VUKCProjectInfoPtr = std::shared_ptr<VUKCProjectInfo>;
using VUKCPropertyPtr = std::shared_ptr<VUKCProperty>;
using VUKCRectangleSizePtr = std::shared_ptr<VUKCRectangleSize>;
using VUKCReferencePointsPtr = std::shared_ptr<VUKCReferencePoints>;
using VUKCSectionDefinitionPtr = std::shared_ptr<VUKCSectionDefinition>;
using VUKCValuePtr = std::shared_ptr<VUKCValue>;

using VUKCConfigRowList = QList<VUKCConfigRowPtr>;
using VUKCConfigTableList = QList<VUKCConfigTablePtr>;
using VUKCPropertyList = QList<VUKCPropertyPtr>;
