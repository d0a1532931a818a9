#pragma once
// A temporary folder that lives as long as a test fixture.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

inline QString sourceDir()
{
    const QByteArray dir = qgetenv("PAKREL_SOURCE_DIR");
    return dir.isEmpty() ? QStringLiteral(".") : QString::fromLocal8Bit(dir);
}

} // namespace testsupport
