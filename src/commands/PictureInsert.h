#pragma once

// Picture records placed from the Insert menu and the quick palette: ">img1"
// with the full path of a file the user chose, or ">img3" with a name inside the
// program's picture library (the "wmf" folder, whose subfolders are the quick
// palette's categories).

#include "commands/InsertCommands.h"
#include "store/InsertChoices.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace kantorel::commands {

// The file dialog of "LoadImgFile...".
inline constexpr char kPictureFileFilter[] = "(*.wmf,*.bmp,*.gif,*.jpg)|*.wmf;*.bmp;*.jpg;*.gif";

// The picture library: the pictures of the "wmf" folder's top level, then one
// category per subfolder, each with its pictures' names relative to the folder
// ("marks/fermata.svg"), sorted.
QList<PictureCategory> readPictureLibrary(const QString& wmfFolder);

// The size a picture takes on the page: its own size at the screen's
// resolution; a metafile, which has no reader here, 1500 × 1500 twips. Nothing
// when the file is missing or is no picture.
std::optional<QSizeF> pictureSizeTwips(const QString& file);

// A size shrunk, keeping its proportions, to fit nine tenths of the page.
QSizeF fitToPage(QSizeF size, double pageWidth, double pageHeight);

enum class PictureSource { File, Library };

// Adds a picture record after the pending edit was settled: a missing file is
// told with "Err_FileNotExist", one that is no picture with
// "Err_PictureUnreadable", and both change nothing; otherwise the snapshot is
// taken and the record added in layer 3. A file the user chose keeps its place
// ("DQN"); a library picture is centred on the note it is put on ("DQY").
// `name` is the full path (File) or the library name (Library); `file` the
// file to read.
AddResult insertPicture(TableCursor& c, PictureSource source, const QString& name, const QString& file,
                        const PlaceContext& place, const Snapshot& snapshot, const Notifier& notify);

} // namespace kantorel::commands
