\include "common.ily"
\score { \new StaffGroup <<
  \new Staff { \key d \major \time 4/4 fis'4 fis' g' a' | a' g' fis' e' | d' d' e' fis' | fis'2 e'2 \bar "|." }
  \new Staff { \key d \major \time 4/4 d'4 d' cis' d' | e' e' d' cis' | b b cis' d' | d'2 cis'2 \bar "|." }
  >> \layout { } }
