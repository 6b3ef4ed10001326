#!/usr/bin/env bash
# Copies the app's fonts and their licences from Debian's font packages into assets/fonts/
# and writes the font table. Needs: fonts-sil-andika fonts-comfortaa (tools/install-deps --assets).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=assets/fonts
mkdir -p "$out"

andika=/usr/share/fonts/truetype/andika
comfortaa=/usr/share/fonts/truetype/comfortaa
cp "$andika/Andika-Regular.ttf" "$andika/Andika-Bold.ttf" "$out/"
cp "$comfortaa/Comfortaa-Bold.ttf" "$out/"

# Licence texts: the OFL as each package ships it, with the package's copyright notice.
start=$(grep -n '^License: OFL-1.1-RFN$' /usr/share/doc/fonts-sil-andika/copyright | tail -n1 | cut -d: -f1)
tail -n +"$((start + 1))" /usr/share/doc/fonts-sil-andika/copyright |
  sed -e 's/^ //' -e 's/^\.$//' > "$out/Andika-OFL.txt"
zcat /usr/share/doc/fonts-comfortaa/OFL.txt.gz > "$out/Comfortaa-OFL.txt"

family() { fc-scan --format '%{family}\n' "$out/$1" | head -n1; }

# App font name -> file. Words a child reads (lids, cards, gears, score digits, names,
# settings words) use the literacy font Andika (single-storey a and g); titles, the
# parental gate's sums and the promotion texts use the rounded display font Comfortaa.
{
  printf 'name\tfile\tfamily\tweight\n'
  while IFS=$'\t' read -r name file weight; do
    printf '%s\t%s\t%s\t%s\n' "$name" "$file" "$(family "$file")" "$weight"
  done <<'TABLE'
ArialBlack	Andika-Bold.ttf	bold
ArialBold	Andika-Bold.ttf	bold
ArialRegular	Andika-Regular.ttf	normal
AvenirBlack	Comfortaa-Bold.ttf	bold
BorisBlack	Andika-Bold.ttf	bold
Junegull	Comfortaa-Bold.ttf	bold
TABLE
} > "$out/fonts.tsv"
