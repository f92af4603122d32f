; The Windows installer of Zellbild: one script for the 32-bit and the 64-bit program.
; Built by packaging/windows.cmake (./zellbild.sh package) with
;   makensis -DVERSION=1.0 -DVERSION4=1.0.0.0 -DARCH=x86|x64 -DPROGRAM=<zellbild.exe>
;            -DSOURCE=<source tree> -DOUTFILE=<setup.exe> zellbild.nsi
; It installs the program with its licences, a Start-menu entry, the entry in the installed-programs
; list with its uninstaller and the .zbd association; /S installs and uninstalls silently.

Unicode true
!if "${ARCH}" == "x64"
  Target amd64-unicode
!else if "${ARCH}" == "x86"
  Target x86-unicode
!else
  !error "ARCH must be x86 or x64"
!endif
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zellbild"
!define PROG_ID "Zellbild.SavedGame"
; SHChangeNotify: tell the shell that file associations changed, so icons and "open" apply now.
!define SHCNE_ASSOCCHANGED 0x08000000

Name "Zellbild"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
ShowInstDetails show
Icon "${SOURCE}\resources\zellbild.ico"
UninstallIcon "${SOURCE}\resources\zellbild.ico"

!define MUI_ICON "${SOURCE}\resources\zellbild.ico"
!define MUI_UNICON "${SOURCE}\resources\zellbild.ico"
!define MUI_LICENSEPAGE_TEXT_TOP "$(LicenceTop)"
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The game speaks German; English is the other choice, picked by the system's language. A
; system of a third language gets the first one, German.
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"

; The licence is the MIT licence's English text; the line above it says so.
LangString LicenceTop ${LANG_GERMAN} "Zellbild ist freie Software unter der MIT-Lizenz, deren Originaltext englisch ist."
LangString LicenceTop ${LANG_ENGLISH} "Zellbild is free software under the MIT licence."
LangString SavedGameType ${LANG_GERMAN} "Zellbild-Spielstand"
LangString SavedGameType ${LANG_ENGLISH} "Zellbild saved game"
LangString Needs64Bit ${LANG_GERMAN} "Dieses Installationsprogramm braucht ein 64-Bit-Windows. Bitte das 32-Bit-Installationsprogramm nehmen."
LangString Needs64Bit ${LANG_ENGLISH} "This installer needs 64-bit Windows. Please use the 32-bit installer."

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
; The installer's version resource in German, as the program's own.
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "Zellbild"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Installationsprogramm von Zellbild ${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "Copyright (c) 2026 The Zellbild developers, MIT licence"

Function .onInit
  SetShellVarContext all
!if "${ARCH}" == "x64"
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "$(Needs64Bit)" /SD IDOK
    Abort
  ${EndIf}
  ; An installer given /D=... keeps that folder.
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR "$PROGRAMFILES64\Zellbild"
  ${EndIf}
!else
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR "$PROGRAMFILES\Zellbild"
  ${EndIf}
!endif
FunctionEnd

Section "Zellbild"
  SetOutPath "$INSTDIR"
  File "/oname=zellbild.exe" "${PROGRAM}"
  File "/oname=zellbild-savegame.ico" "${SOURCE}\resources\zellbild-savegame.ico"
  File "/oname=LICENSE.txt" "${SOURCE}\LICENSE"
  File "/oname=LICENSE-runtime.txt" "${SOURCE}\packaging\windows\runtime-licences.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Zellbild.lnk" "$INSTDIR\zellbild.exe" "" "$INSTDIR\zellbild.exe" 0

  ; Saved games: the type, its icon and "open" running the program with the file.
  WriteRegStr HKLM "Software\Classes\.zbd" "" "${PROG_ID}"
  WriteRegStr HKLM "Software\Classes\.zbd\OpenWithProgids" "${PROG_ID}" ""
  WriteRegStr HKLM "Software\Classes\${PROG_ID}" "" "$(SavedGameType)"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\zellbild-savegame.ico"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\zellbild.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

  ; The entry in the installed-programs list.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zellbild"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Zellbild developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zellbild.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Zellbild.lnk"
  Delete "$INSTDIR\zellbild.exe"
  Delete "$INSTDIR\zellbild-savegame.ico"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\LICENSE-runtime.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  ; .zbd is given back only where it still names Zellbild: another program may have taken it.
  ReadRegStr $0 HKLM "Software\Classes\.zbd" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegValue HKLM "Software\Classes\.zbd" ""
  ${EndIf}
  DeleteRegValue HKLM "Software\Classes\.zbd\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\.zbd\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "Software\Classes\.zbd"
  DeleteRegKey HKLM "Software\Classes\${PROG_ID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd
