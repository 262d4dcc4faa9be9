#!/usr/bin/env bash
# End-to-end checks of the zpack command line: ./cli_test.sh path/to/zpack
set -uo pipefail
zpack=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
check() { # description, then a command that must succeed
    local what=$1; shift
    if ! "$@"; then echo "FAIL: $what"; failures=$((failures + 1)); fi
}
status_is() { # expected status, command...
    local expected=$1; shift
    "$@" >/dev/null 2>&1
    [[ $? -eq $expected ]]
}

mkdir -p res/Config res/sound/mp3 res/empty
printf 'id,name\n1,a\n' > res/Config/Tower.csv
head -c 150000 /dev/urandom > res/sound/mp3/Win.mp3
yes 'the same line again' | head -20000 > res/text.txt
: > res/zero.bin

# pack: deterministic, every file under the folder, by relative name with "/"
check "pack" "$zpack" pack res a.zpk --compress --chunk-size 4096
touch -d "2001-02-03 04:05:06" res/text.txt
check "pack again" "$zpack" pack res b.zpk --compress --chunk-size 4096
check "same folder gives byte-identical packages" cmp -s a.zpk b.zpk
check "pack over an existing package" "$zpack" pack res b.zpk
check "a package inside the folder is not packed into itself" "$zpack" pack res res/self.zpk
check "self not listed" bash -c "! '$zpack' list res/self.zpk | grep -q self.zpk"
rm res/self.zpk

# list: name, originSize, storedSize, flags, availableSize
"$zpack" list a.zpk > list.txt
check "list has the four files and the digest list" test "$(wc -l < list.txt)" -eq 5
check "list line of a small raw member" grep -qxP 'Config/Tower.csv\t12\t12\t0x0\t12' list.txt
check "list line of a compressed member" grep -qP '^text.txt\t400000\t\d+\t0x2\t\d+$' list.txt
# Members with data lie in name order, the digest list written last; an empty member takes no room
# and fits in front.
check "members in name order" test "$(cut -f1 list.txt | tr '\n' ' ')" = "zero.bin Config/Tower.csv sound/mp3/Win.mp3 text.txt SHA256SUMS "

# cat
check "cat gives the content" cmp -s <("$zpack" cat a.zpk config/tower.CSV) res/Config/Tower.csv
check "cat of a chunked member" cmp -s <("$zpack" cat a.zpk sound/mp3/Win.mp3) res/sound/mp3/Win.mp3
check "cat of an absent member exits 1" status_is 1 "$zpack" cat a.zpk nothing
check "cat of an absent member says so" bash -c "'$zpack' cat a.zpk nothing 2>&1 >/dev/null | grep -q 'no member nothing'"

# extract reproduces the folder (empty folders aside)
check "extract" "$zpack" extract a.zpk out
check "extracted files equal the originals" diff -r --exclude=empty --exclude=SHA256SUMS res out
check "the extracted digest list checks the extracted files" bash -c "cd out && sha256sum --quiet -c SHA256SUMS"
check "an extracted package packs again byte for byte" "$zpack" pack out again.zpk --compress --chunk-size 4096
check "the packed-again package is the same" cmp -s a.zpk again.zpk

# verify
check "verify a good package" status_is 0 "$zpack" verify a.zpk
mkdir -p textonly && cp res/text.txt textonly/
"$zpack" pack textonly bad.zpk --compress --chunk-size 4096
offset=$(( $(stat -c %s bad.zpk) / 2 ))
printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' |
    dd of=bad.zpk bs=1 seek=$offset conv=notrunc status=none
check "verify a spoiled package exits 1" status_is 1 "$zpack" verify bad.zpk
check "verify names the member" bash -c "'$zpack' verify bad.zpk 2>&1 | grep -q 'member text.txt is corrupt'"
head -c 100 a.zpk > short.zpk
check "a cut package does not open" status_is 1 "$zpack" verify short.zpk

# create, add, rm, defrag
check "create" "$zpack" create c.zpk --chunk-size 8192 --entry-size 64
check "create is 128 bytes" test "$(stat -c %s c.zpk)" -eq 128
check "create refuses an existing file" status_is 1 "$zpack" create c.zpk
check "add" "$zpack" add c.zpk docs/text.txt res/text.txt --compress
check "add a second" "$zpack" add c.zpk Tower.csv res/Config/Tower.csv
cp c.zpk before.zpk
check "add of a missing file fails" status_is 1 "$zpack" add c.zpk x res/missing
check "a failed add leaves the package as it was" cmp -s c.zpk before.zpk
check "add of an empty name fails" status_is 1 "$zpack" add c.zpk "" res/text.txt
check "and says so" bash -c "'$zpack' add c.zpk '' res/text.txt 2>&1 | grep -q 'member name is empty'"
check "a refused empty name leaves the package as it was" cmp -s c.zpk before.zpk
check "rm of an absent member fails" status_is 1 "$zpack" rm c.zpk missing
check "rm" "$zpack" rm c.zpk docs/text.txt
check "rm removes" status_is 1 "$zpack" cat c.zpk docs/text.txt
check "defrag" "$zpack" defrag c.zpk
check "defrag keeps the rest" cmp -s <("$zpack" cat c.zpk Tower.csv) res/Config/Tower.csv
check "defrag shrinks" test "$(stat -c %s c.zpk)" -lt "$(stat -c %s before.zpk)"
check "no temporary files left" test -z "$(ls | grep -e zpack-tmp -e '_$')"

# the digest list: verify compares every member with it, add and rm keep it up to date
check "verify a good package names its digest list" bash -c "'$zpack' verify a.zpk | grep -q 'each as its digest list records'"
cp a.zpk changed.zpk
at=$(grep -obaF 'id,name' changed.zpk | head -1 | cut -d: -f1)
printf 'id,nbme' | dd of=changed.zpk bs=1 seek="$at" conv=notrunc status=none
check "a member changed in place still reads" cmp -s <("$zpack" cat changed.zpk Config/Tower.csv) <(printf 'id,nbme\n1,a\n')
check "verify refuses a member that differs from its digest" status_is 1 "$zpack" verify changed.zpk
check "verify names it" bash -c "'$zpack' verify changed.zpk 2>&1 | grep -q 'member Config/Tower.csv differs from its digest'"
"$zpack" add changed.zpk config/TOWER.csv res/Config/Tower.csv
check "add records the new member's digest" status_is 0 "$zpack" verify changed.zpk
check "one line a member however its name is spelt" test "$("$zpack" cat changed.zpk SHA256SUMS | grep -ci tower)" -eq 1
"$zpack" rm changed.zpk text.txt
check "rm drops its line" bash -c "! '$zpack' cat changed.zpk SHA256SUMS | grep -q text.txt"
check "and the rest still verifies" status_is 0 "$zpack" verify changed.zpk
check "the digest list is not added by hand" status_is 1 "$zpack" add changed.zpk SHA256SUMS res/text.txt
"$zpack" rm changed.zpk SHA256SUMS
check "a package without a digest list verifies and says so" bash -c "'$zpack' verify changed.zpk | grep -q 'no digest list'"
"$zpack" add changed.zpk more.txt res/text.txt
check "a change gives a package without one a digest list of every member" \
    test "$("$zpack" cat changed.zpk SHA256SUMS | wc -l)" -eq 4

# a file that ships beside the package: pack --beside records it, add keeps its line, verify checks it
printf '<data/>\n' > fees.xml
check "pack records a file beside" "$zpack" pack res beside.zpk --beside fees.xml
check "by its own name" bash -c "'$zpack' cat beside.zpk SHA256SUMS | grep -q '  fees.xml$'"
"$zpack" add beside.zpk more.txt res/text.txt
check "add keeps its line" bash -c "'$zpack' cat beside.zpk SHA256SUMS | grep -q '  fees.xml$'"
check "verify checks it beside the package" status_is 0 "$zpack" verify beside.zpk
printf '<data>changed</data>\n' > fees.xml
check "verify refuses it changed" status_is 1 "$zpack" verify beside.zpk
check "and names it" bash -c "'$zpack' verify beside.zpk 2>&1 | grep -q 'the file fees.xml beside it differs'"
cp fees.xml TEXT.TXT
check "a file beside that a member's name answers to is refused" status_is 1 "$zpack" pack res clash2.zpk --beside TEXT.TXT
check "and says so" bash -c "'$zpack' pack res clash2.zpk --beside TEXT.TXT 2>&1 | grep -q 'named TEXT.TXT already'"
check "--beside is for pack" status_is 2 "$zpack" add beside.zpk x res/text.txt --beside fees.xml

# names that would leave the extraction folder are refused
"$zpack" create evil.zpk
"$zpack" add evil.zpk ../escaped.txt res/Config/Tower.csv
"$zpack" add evil.zpk inside.txt res/Config/Tower.csv
check "extract refuses a name with .." status_is 1 "$zpack" extract evil.zpk jail
check "nothing written outside" test ! -e escaped.txt
check "the safe member is still extracted" test -f jail/inside.txt

# names the same member by case are refused, and nothing is left behind
mkdir -p clash && echo 1 > clash/A.txt && echo 2 > clash/a.txt
check "pack refuses two names of one member" status_is 1 "$zpack" pack clash clash.zpk
check "no package after a refused pack" test ! -e clash.zpk

# usage
check "no arguments is a usage error" status_is 2 "$zpack"
check "an unknown option is a usage error" status_is 2 "$zpack" list a.zpk --compress
check "a small chunk size is a usage error" status_is 2 "$zpack" create d.zpk --chunk-size 100

if [[ $failures -ne 0 ]]; then
    echo "$failures checks failed"
    exit 1
fi
echo "all zpack command-line checks passed"
