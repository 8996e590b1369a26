; The per-user installer: into %LOCALAPPDATA%\Programs\zuvka, no
; administrator rights, shortcuts in the Start menu and on the desktop that
; start in the installed folder, and an uninstaller that removes only what was
; installed. makensis -INPUTCHARSET UTF8 with VERSION, STAGE (the laid-out
; folder), FILES and UNFILES (its lists, written by layout.cmake), ICON,
; LICENSE and OUTFILE defined.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
!include "MUI2.nsh"

!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zuvka"
Name "ソルメナ"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\zuvka"
InstallDirRegKey HKCU "${UNINSTKEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\zuvka.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "ソルメナ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "ソルメナのセットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "zuvka developers"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "zuvka developers"

Section
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; A shortcut starts in the folder SetOutPath names: the program opens its
    ; sounds and help there.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\ソルメナ.lnk" "$INSTDIR\zuvka.exe"
    CreateShortcut "$DESKTOP\ソルメナ.lnk" "$INSTDIR\zuvka.exe"
    WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "ソルメナ"
    WriteRegStr HKCU "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTKEY}" "Publisher" "zuvka developers"
    WriteRegStr HKCU "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\zuvka.exe"
    WriteRegStr HKCU "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTKEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTKEY}" "NoRepair" 1
SectionEnd

; Only the files installed, then the folders if they are empty: a folder the
; learner chose may hold other things.
Section "Uninstall"
    Delete "$SMPROGRAMS\ソルメナ.lnk"
    Delete "$DESKTOP\ソルメナ.lnk"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTKEY}"
SectionEnd
