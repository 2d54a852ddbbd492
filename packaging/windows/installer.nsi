; The Windows installer, built by scripts/package-windows with Debian's makensis:
;   makensis -DVERSION=1.2.3.4 -DFILES=files.nsh -DICON=vexilpad.ico -DOUTFILE=setup.exe
; FILES defines InstallFiles and RemoveFiles, one line for each file of the
; zip's folder, so the uninstaller removes what was installed and nothing else.
; Per user, without administrator rights: the programs in
; %LOCALAPPDATA%\Programs\Vexilpad, every key under HKEY_CURRENT_USER.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include ${FILES}

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexilpad"
!define CLASSES "Software\Classes"

Name "Vexilpad"
Caption "Vexilpad ${VERSION} Setup"
BrandingText "Vexilpad ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vexilpad"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey "ProductName" "Vexilpad"
VIAddVersionKey "FileDescription" "Vexilpad ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Vexilpad"
VIAddVersionKey "LegalCopyright" "See LICENSE.txt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vexilpad.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The extension opens with our type only where no program has claimed it;
; either way our type is offered under "Open with".
!macro Associate EXT PROGID DESCRIPTION
    WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "${DESCRIPTION}"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\vexilpad.exe,0"
    WriteRegStr HKCU "${CLASSES}\${EXT}\OpenWithProgids" "${PROGID}" ""
    ReadRegStr $0 HKCU "${CLASSES}\${EXT}" ""
    ${If} $0 == ""
        ReadRegStr $0 HKLM "${CLASSES}\${EXT}" ""
    ${EndIf}
    ${If} $0 == ""
        WriteRegStr HKCU "${CLASSES}\${EXT}" "" "${PROGID}"
    ${EndIf}
!macroend

; A key of HKCU without subkeys, values or default goes. (Wine's
; SHDeleteEmptyKey counts no values: it would take another program's default.)
!macro DeleteKeyIfEmpty KEY
    EnumRegKey $1 HKCU "${KEY}" 0
    EnumRegValue $2 HKCU "${KEY}" 0
    ReadRegStr $3 HKCU "${KEY}" ""
    ${If} $1 == ""
    ${AndIf} $2 == ""
    ${AndIf} $3 == ""
        DeleteRegKey HKCU "${KEY}"
    ${EndIf}
!macroend

; Takes back what Associate wrote; another program's default stays.
!macro Unassociate EXT PROGID
    DeleteRegKey HKCU "${CLASSES}\${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\${EXT}\OpenWithProgids" "${PROGID}"
    ReadRegStr $0 HKCU "${CLASSES}\${EXT}" ""
    ${If} $0 == "${PROGID}"
        DeleteRegValue HKCU "${CLASSES}\${EXT}" ""
    ${EndIf}
    !insertmacro DeleteKeyIfEmpty "${CLASSES}\${EXT}\OpenWithProgids"
    !insertmacro DeleteKeyIfEmpty "${CLASSES}\${EXT}"
!macroend

Section "Vexilpad"
    SetShellVarContext current
    !insertmacro InstallFiles
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Vexilpad.lnk" "$INSTDIR\vexilpad.exe" "" \
        "$INSTDIR\vexilpad.exe" 0 SW_SHOWNORMAL "" "Vexilpad: 14-segment display charsets"

    !insertmacro Associate ".chs" "Vexilpad.Charset" "Vexilpad charset"
    WriteRegStr HKCU "${CLASSES}\Vexilpad.Charset\shell\open\command" "" \
        '"$INSTDIR\vexilpad.exe" "%1"'
    ; The editor reads an assignment in its export dialog; as a file it is
    ; text, shown by Notepad.
    !insertmacro Associate ".sea" "Vexilpad.Assignment" "Vexilpad segment assignment"
    WriteRegExpandStr HKCU "${CLASSES}\Vexilpad.Assignment\shell\open\command" "" \
        '"%SystemRoot%\system32\notepad.exe" "%1"'
    WriteRegStr HKCU "${CLASSES}\Applications\vexilpad.exe" "FriendlyAppName" "Vexilpad"
    WriteRegStr HKCU "${CLASSES}\Applications\vexilpad.exe\SupportedTypes" ".chs" ""
    WriteRegStr HKCU "${CLASSES}\Applications\vexilpad.exe\shell\open\command" "" \
        '"$INSTDIR\vexilpad.exe" "%1"'

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vexilpad"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Vexilpad"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vexilpad.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    ; Explorer shows the new types without a new session.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Vexilpad.lnk"
    !insertmacro Unassociate ".chs" "Vexilpad.Charset"
    !insertmacro Unassociate ".sea" "Vexilpad.Assignment"
    DeleteRegKey HKCU "${CLASSES}\Applications\vexilpad.exe"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
    !insertmacro RemoveFiles
    Delete "$INSTDIR\uninstall.exe"
    ; Only if empty: files the user put there stay.
    RMDir "$INSTDIR"
SectionEnd
