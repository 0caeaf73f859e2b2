#!/usr/bin/env bash
# Makes the files of this folder again from document.fodt, a document as a word processor keeps it: what LibreOffice
# writes of it as RTF (document.rtf) and as plain text (document.txt), what a field writes of that RTF (field.rtf), and
# how LibreOffice reads the field's RTF back (field-libreoffice.txt, field-libreoffice.html). Run it after a change to
# the field's RTF, and look at the differences before keeping them.
#   regenerate.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
office() {
    soffice --headless -env:UserInstallation="file://$work/profile" --convert-to "$1" --outdir "$work" "$2" >/dev/null
}

office rtf document.fodt
office "txt:Text (encoded):UTF8" document.fodt
cp "$work/document.rtf" document.rtf
# Without the byte order mark that LibreOffice puts first.
sed '1s/^\xEF\xBB\xBF//' "$work/document.txt" >document.txt

cat >"$work/export.amb" <<'SCRIPT'
on startUp
   create stack "Export"
   set the defaultStack to "Export"
   create field "F"
   set the rtfText of field "F" to url ("binfile:document.rtf")
   put the rtfText of field "F" into url ("binfile:field.rtf")
   quit
end startUp
SCRIPT
"$program" -u "$work/export.amb"

cp field.rtf "$work/field.rtf"
office "txt:Text (encoded):UTF8" "$work/field.rtf"
sed '1s/^\xEF\xBB\xBF//' "$work/field.txt" >field-libreoffice.txt
office html "$work/field.rtf"
cp "$work/field.html" field-libreoffice.html
