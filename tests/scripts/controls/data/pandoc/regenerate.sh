#!/usr/bin/env bash
# Makes the files of this folder again from document.md: what pandoc writes of it (HTML, RTF and plain text), what a
# field writes of pandoc's HTML (field.html, field.rtf), and how pandoc reads those back (as plain text and Markdown)
# and LibreOffice too (as plain text), where it is installed. Run it after a change to the field's HTML or RTF, and look
# at the differences before keeping them.
#   regenerate.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
cd "$(dirname "$0")"

pandoc -f markdown -t html document.md -o document.html
pandoc -s -f markdown -t rtf document.md -o document.rtf
pandoc -f markdown -t plain document.md -o document.txt

script=$(mktemp --suffix .amb)
trap 'rm -f "$script"' EXIT
cat >"$script" <<'SCRIPT'
on startUp
   create stack "Export"
   set the defaultStack to "Export"
   create field "F"
   set the htmlText of field "F" to textDecode(url ("binfile:document.html"), "UTF-8")
   put the htmlText of field "F" into url ("binfile:field.html")
   put the rtfText of field "F" into url ("binfile:field.rtf")
   quit
end startUp
SCRIPT
"$program" -u "$script"

for format in html rtf; do
    pandoc -f "$format" -t plain "field.$format" -o "field-$format.txt"
    pandoc -f "$format" -t markdown "field.$format" -o "field-$format.md"
done

if command -v soffice >/dev/null; then
    work=$(mktemp -d)
    trap 'rm -f "$script"; rm -rf "$work"' EXIT
    cp field.html field.rtf "$work"
    for format in html rtf; do
        filter=()
        [[ $format == html ]] && filter=(--infilter="HTML (StarWriter)")
        soffice --headless -env:UserInstallation="file://$work/profile" "${filter[@]}" --convert-to txt:Text \
            --outdir "$work/$format" "$work/field.$format" >/dev/null
        # Without the byte order mark that LibreOffice puts first.
        sed '1s/^\xEF\xBB\xBF//' "$work/$format/field.txt" >"field-$format-libreoffice.txt"
    done
fi
