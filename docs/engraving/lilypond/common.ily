\version "2.24.0"
% Staff size matching Kantorel's size 16 at zoom 1 (a staff space of 7.3 px at 96 dpi).
#(set-global-staff-size 22)
\paper { indent = 0 ragged-right = ##f line-width = 180\mm tagline = ##f print-page-number = ##f }
\header { tagline = ##f }
