#pragma once

#include <QString>

// Which instructions page a project shows and whether the user has seen it.
// Both files sit beside the project's configuration file ("<prefix>config.xml"):
//
//   page    <prefix>instructions.html      keying
//           <prefix>instructionsArb.html   review and arbitration
//   marker  <prefix><user>.txt             keying
//           <prefix><user>Arb.txt          review and arbitration
//
// where <prefix> is the configuration file's name before "config.xml" in
// lower case and <user> the user name in lower case. When the project has no
// page in the configuration's language, the language part "<lang>_<project>_"
// of the prefix gives way to "<project>_", the project's default page. The
// folder is used as given; a file whose name differs from the one made here
// only in letter case is found as well.
//
// A configuration file whose name does not end in "config.xml" has no page. A
// user name that is empty or cannot name a file (a "/", "..") keeps no marker:
// the instructions show every time and nothing is written.
class VUKProjectInstructionsChoice {
public:
    // Arbitration and review sets share the "Arb" names.
    static VUKProjectInstructionsChoice choose(const QString &userName, const QString &projectId,
        const QString &configFileName, const QString &languageCode, bool arbitrationOrReview);

    // The page to show; a null string when the project has none.
    QString pagePath() const { return m_pagePath; }
    // Where the marker is (or would be written); a null string when none is kept.
    QString markerPath() const { return m_markerPath; }
    bool isViewed() const { return m_viewed; }

    // A page that exists, shown when asked always or not yet viewed.
    bool shouldShow(bool showAlways) const { return !m_pagePath.isNull() && (showAlways || !m_viewed); }

    // Writes the marker atomically, in UTF-8: "Arbitration instructions have
    // been viewed." for an arbitration set, "Keying instructions have been
    // viewed." otherwise. False when none is kept or it cannot be written.
    bool writeMarker(bool arbitration) const;

    // The entry of `folder` named `name`, or one whose name differs only in
    // letter case; a null string when there is none.
    static QString existingEntry(const QString &folder, const QString &name);

private:
    QString m_pagePath;
    QString m_markerPath;
    bool m_viewed = false;
};
