/*
 * Holds the MIDI import dialog's rules that need no widgets: the list text of a track, the track
 * chosen at first and the sign of the transposition.
 */
#include "midiimport/ImportDialogModel.h"

#include "services/Language.h"

namespace kantorel::midiimport {

QString trackListText(const QString& pattern, int index, const MidiTrack& track)
{
    // One pass, so that a track name holding "[V3]" stays as it is.
    return Language::fillPlaceholders(pattern, {{QStringLiteral("[V1]"), QString::number(index + 1)},
                                                {QStringLiteral("[V2]"), track.name.left(15)},
                                                {QStringLiteral("[V3]"), QString::number(track.text.size())}});
}

int initialTrack(const std::vector<MidiTrack>& tracks)
{
    if (tracks.empty())
        return -1;
    // Scanning from the end makes the last matching track win; when none matches, track 0 is
    // chosen.
    for (int i = int(tracks.size()) - 1; i >= 0; --i) {
        if (tracks[size_t(i)].name.contains(QLatin1String("melody"), Qt::CaseInsensitive))
            return i;
    }
    return 0;
}

int importTransposition(int semitones, bool raise)
{
    return raise ? semitones : -semitones;
}

} // namespace kantorel::midiimport
