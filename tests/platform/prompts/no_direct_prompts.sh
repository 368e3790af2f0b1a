#!/usr/bin/env bash
# Fails when a message box, file dialog, input box or printer dialog is built outside
# platform/prompts/: every prompt must go through the prompt interface so tests can answer it.
#   no_direct_prompts.sh <source root>     check the tree
#   no_direct_prompts.sh --self-check      show that the check catches a violation
set -uo pipefail

check() {
    local root=$1
    local found
    found=$(cd "$root" && grep -rnE 'QMessageBox::|QFileDialog::|QInputDialog::|QPrintDialog' \
        --include='*.cpp' --include='*.cc' --include='*.cxx' --include='*.h' --include='*.hpp' \
        --exclude-dir=build --exclude-dir=.git --exclude-dir=.cache . |
        grep -v '^\./platform/prompts/')
    if [ -n "$found" ]; then
        echo "Prompts built outside platform/prompts/ (use kontava::prompts()):"
        echo "$found"
        return 1
    fi
    return 0
}

if [ "${1:-}" = "--self-check" ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/platform/prompts" "$tmp/vouchers" "$tmp/build/x"
    echo 'void f() { QMessageBox::information(nullptr, "", ""); }' >"$tmp/platform/prompts/ok.cpp"
    echo 'void g() { QFileDialog::getOpenFileName(); }' >"$tmp/build/x/generated.cpp"
    if ! check "$tmp"; then
        echo "self-check: a clean tree was reported"
        exit 1
    fi
    echo '#include <QPrintDialog>' >"$tmp/vouchers/print.h"
    echo 'void h() { QInputDialog::getText(); }' >"$tmp/vouchers/window.cpp"
    out=$(check "$tmp")
    if [ $? -eq 0 ] || ! grep -q 'vouchers/print.h' <<<"$out" || ! grep -q 'vouchers/window.cpp' <<<"$out"; then
        echo "self-check: violations were not reported"
        echo "$out"
        exit 1
    fi
    exit 0
fi

check "${1:?source root}"
