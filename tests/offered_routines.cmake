# Fails unless every routine that the program offers, though nothing in it
# calls one, is in the built program file.
#   cmake -DNM=<nm> -DPROGRAM=<.scr> -P offered_routines.cmake
execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} failed on ${PROGRAM}")
endif()
set(missing "")
foreach(name IN ITEMS
    "EkranKoruYordam::ReadRegistryValue(" "EkranKoruYordam::IsPasswordEnabled()"
    "EkranKoruYordam::VerifyScreenSaverPassword()" "pano::Form1::ekran_koruyucu_yap()"
    "GLinicializace::SetupPalette(" "Fare::SetMousePosition(" "FareÖğren::GetCursorX()"
    "FareÖğren::GetCursorY()" "FareGösterGizle::HideMouseCursor()"
    "FareGösterGizle::ShowMouseCursor()")
  string(FIND "${symbols}" " T ${name}" at)
  if(at EQUAL -1)
    list(APPEND missing "${name}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not in ${PROGRAM}: ${missing}")
endif()
message(STATUS "all offered routines are in ${PROGRAM}")
