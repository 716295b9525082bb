// The product's own texts, kept in one place for every layer that shows them.
#pragma once

namespace pano {

// The window caption every form of the program bears.
inline constexpr wchar_t kViewerCaption[] = L"Orvento Panoramik Ekran Koruyucusu";

// The application title that message boxes bear.
inline constexpr wchar_t kApplicationTitle[] = L"Orvento Panoramik Sanal Tur";

// The maker's web address, on the preview card.
inline constexpr wchar_t kMakerWebAddress[] = L"www.orvento-panorama.example";

// The maker's contact number, shown when the OpenGL set-up fails.
inline constexpr wchar_t kContactTelephone[] = L"+90 212 555 01 23";

// The version line of the preview card.
inline constexpr wchar_t kVersionCaption[] = L"( Ver.1.0.0.3 )";

}  // namespace pano
