#pragma once

#include <QList>

#include <memory>

// The batch file's record classes and the shared pointers through which they
// are handed out. Records belong to their table manager; a pointer kept by a
// caller keeps the record object alive, but once the record is deleted, or the
// batch data manager reads another file, it is no longer part of any batch.
class VUKArbitrationPair;
class VUKAudit;
class VUKBatch;
class VUKCoords;
class VUKDocument;
class VUKDocumentType;
class VUKExpectedColumn;
class VUKField;
class VUKKeyer;
class VUKKeyingSession;
class VUKLine;
class VUKTable;

using VUKArbitrationPairPtr = std::shared_ptr<VUKArbitrationPair>;
using VUKAuditPtr = std::shared_ptr<VUKAudit>;
using VUKBatchPtr = std::shared_ptr<VUKBatch>;
using VUKCoordsPtr = std::shared_ptr<VUKCoords>;
using VUKDocumentPtr = std::shared_ptr<VUKDocument>;
using VUKDocumentTypePtr = std::shared_ptr<VUKDocumentType>;
using VUKExpectedColumnPtr = std::shared_ptr<VUKExpectedColumn>;
using VUKFieldPtr = std::shared_ptr<VUKField>;
using VUKKeyerPtr = std::shared_ptr<VUKKeyer>;
using VUKKeyingSessionPtr = std::shared_ptr<VUKKeyingSession>;
using VUKLinePtr = std::shared_ptr<VUKLine>;
using VUKTablePtr = std::shared_ptr<VUKTable>;

using VUKArbitrationPairList = QList<VUKArbitrationPairPtr>;
using VUKAuditList = QList<VUKAuditPtr>;
using VUKCoordsList = QList<VUKCoordsPtr>;
using VUKDocumentList = QList<VUKDocumentPtr>;
using VUKDocumentTypeList = QList<VUKDocumentTypePtr>;
using VUKExpectedColumnList = QList<VUKExpectedColumnPtr>;
using VUKFieldList = QList<VUKFieldPtr>;
using VUKKeyerList = QList<VUKKeyerPtr>;
using VUKKeyingSessionList = QList<VUKKeyingSessionPtr>;
using VUKLineList = QList<VUKLinePtr>;
using VUKTableList = QList<VUKTablePtr>;
