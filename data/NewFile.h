#pragma once
// Writing a new file so that it appears whole or not at all, and never in place of an existing one.
#include <QByteArrayView>
#include <QString>

namespace data {

// How the contents wait before they get their name. Unnamed (O_TMPFILE) leaves nothing behind when
// the process is killed at any moment; Named is the fallback for file systems without unnamed files
// (NFS, some FUSE mounts), where a kill between writing and linking leaves a hidden
// ".NAME.new-XXXXXX" beside the target, never a partial NAME.
enum class TempFile { Unnamed, Named };

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to the disk, then gives it
// the name `path` with a link that fails when the name exists (a file, also one that appeared
// meanwhile, or a dangling link), and removes the temporary file. Unnamed falls back to Named
// where the file system cannot do it. Throws platform::IoError.
void writeNewFile(const QString& path, QByteArrayView bytes, TempFile how = TempFile::Unnamed);

}  // namespace data
