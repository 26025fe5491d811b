; The peer installer of the benchmark, as a typical product is built with
; it: zlib (not solid), silent, the payload's files, an uninstaller and an
; Uninstall key. makensis -DNAME=... -DOUTFILE=... [-DSMALL=dir] [-DLARGE=dir]
Unicode true
SetCompressor zlib
RequestExecutionLevel admin
SilentInstall silent
Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${NAME}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

Section
    SetOutPath "$INSTDIR"
!ifdef SMALL
    File /r "${SMALL}/*"
!endif
!ifdef LARGE
    File /r "${LARGE}/*"
!endif
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
SectionEnd

Section "Uninstall"
    RMDir /r "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
