\include "common.ily"
\score { \new Staff { \key bes \major \time 6/8
  bes'8 c'' d'' f''8. g''16 f''8 | g''16 a'' g''8 f'' e''! f'' d'' | c'' r c'' d''~ d'' c'' | bes'4. r8 f'' g'' |
  bes'' c''' bes'' g'' e''! d'' | c''4. c''4. | \break
  c'''16 b''! c''' b'' a'' g'' d'' e''! f'' fis'' g'' a'' | g''( fis'' g'' a'' bes'' c''') ees'' e''! d'' c'' bes'8 |
  bes'8.( c''16 d''8) f''~ f'' r | f'' r f'' f''4. | bes'''4. f'''4. | f4. f'4. \bar "|." } \layout { } }
