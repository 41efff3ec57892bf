#pragma once

#include <QString>

#include <optional>

// The folders and files of one user's image set on this computer, named in one
// place for the download, the opening, the list, the submission and the
// clean-up:
//
//   <projects>/<project id>/<user name>/                 projectFolder()
//       <project id>_config.xml                          configurationFile()
//       reviewanswers.xml                                reviewAnswersFile()
//       Batches/<set id>/                                batchFolder()
//           Batch.xml, BatchA.xml, OriginalBatchA.xml,
//           <set name>-stats.xml, reviewfeedback.xml
//       Images/<set id>/                                 imageFolder()
//
// The user name and project id come from the service and from files; a value
// made from one that cannot be a single path component ("", ".", "..", or
// holding a separator or NUL) is not valid and names nothing: every path is
// then a null string. Built without a set id, it names only the project's
// folders and files. Asking for a folder creates it and its parents, as
// VUKFPathProvider does.
class VUKImageSetFolder {
public:
    VUKImageSetFolder(const QString &userName, const QString &projectId, std::optional<qint64> setId = std::nullopt);

    bool isValid() const { return m_valid; }
    QString userName() const { return m_userName; }
    QString projectId() const { return m_projectId; }
    std::optional<qint64> setId() const { return m_setId; }

    // The names of the program's own entries in the project folder, which no
    // downloaded configuration file may take.
    static QString batchesFolderName() { return QStringLiteral("Batches"); }
    static QString imagesFolderName() { return QStringLiteral("Images"); }
    static QString reviewAnswersFileName() { return QStringLiteral("reviewanswers.xml"); }
    static QString surveyAnswersFileName() { return QStringLiteral("reviewfeedback.xml"); }

    QString projectFolder() const;
    QString configurationFile() const;
    QString reviewAnswersFile() const;
    // The project's folders of all sets' batch folders and image folders.
    QString batchesFolder() const;
    QString imagesFolder() const;

    // The set's own folders and files: null without a set id.
    QString batchFolder() const;
    QString imageFolder() const;
    QString batchFile() const;
    // Keyer A's file as downloaded for a review, and as kept once the review
    // has started from it.
    QString keyerAFile() const;
    QString originalKeyerAFile() const;
    // Null also when `setName` cannot be a file name.
    QString statisticsFile(const QString &setName) const;
    QString surveyAnswersFile() const;

private:
    QString inSetFolder(const QString &name) const;

    QString m_userName;
    QString m_projectId;
    std::optional<qint64> m_setId;
    bool m_valid = false;
};
