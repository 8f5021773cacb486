\include "common.ily"
melody = { \key f \major \time 2/4
  c''4 d''8 c'' | a'8. g'16 f'4 | g'8 a' c'' a' | g'2 | \break
  f'8 g' a'( c'') | d''4 c'''8 d'' | c''8. a'16 g'8 a' | f'2 \bar "|." }
verseOne = \lyricmode { Come ye heav'n -- ly cho -- rus, sing the ev -- 'ning song,
  Let the sil -- ver voic -- es rise a -- bove the hill -- side, }
verseTwo = \lyricmode { Hear the bells a -- cross the hills re -- sound a -- gain,
  ev -- 'ry bird and ev -- 'ry child will join the sing -- ing. }
\score { << \new Staff \new Voice = "m" \melody
  \new Lyrics \lyricsto "m" { \set stanza = "1." \verseOne }
  \new Lyrics \lyricsto "m" { \set stanza = "2." \verseTwo } >> \layout { } }
