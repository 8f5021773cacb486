\include "common.ily"
\score { \new Staff { \key g \major \time 3/4
  \repeat volta 2 {
    d''4 \tuplet 3/2 { e''8 fis'' g'' } d''4 | \grace c''8 b'2 a'8 b' | c''4 \tuplet 3/2 { b'8 c'' d'' } g''4 |
  } \alternative { { a''4 g''8 fis'' e''4 } { d''2. } } \break
  \tuplet 3/2 { g''8 fis'' e'' } d''4 b'8 c'' | \tuplet 3/2 { g''8 a'' b'' } a''4 g''8 fis'' |
  \grace d'''8 e''2 \tuplet 3/2 { b'8 c'' d'' } | c''2. \bar "|." } \layout { } }
