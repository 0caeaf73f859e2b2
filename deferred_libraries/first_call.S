// The first call of a deferred function. Its trampoline jumps here with the function's number in r11, before the
// function's own arguments have been touched. They are put aside, the function is found (which loads its library),
// and the call goes on to it as though it had been made there directly: the same registers, the same stack, and the
// return address of the original caller. Later calls jump straight from the trampoline to the function.
//
// Saved are the registers that carry arguments in the System V ABI for x86-64: six integer registers, eight vector
// registers, and rax, which tells a variadic function how many vector registers it was given.

    .text
    .globl VxDeferredFirstCall
    .hidden VxDeferredFirstCall
    .type VxDeferredFirstCall, @function
VxDeferredFirstCall:
    .cfi_startproc
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movq %rsp, %rbp
    .cfi_def_cfa_register %rbp
    // The trampoline was entered by a call, so the push above left the stack aligned to 16 bytes, as the C call
    // below needs; 7 integer and 8 vector registers take 184 bytes, rounded up to 192.
    subq $192, %rsp
    movq %rdi, 0(%rsp)
    movq %rsi, 8(%rsp)
    movq %rdx, 16(%rsp)
    movq %rcx, 24(%rsp)
    movq %r8, 32(%rsp)
    movq %r9, 40(%rsp)
    movq %rax, 48(%rsp)
    movdqu %xmm0, 64(%rsp)
    movdqu %xmm1, 80(%rsp)
    movdqu %xmm2, 96(%rsp)
    movdqu %xmm3, 112(%rsp)
    movdqu %xmm4, 128(%rsp)
    movdqu %xmm5, 144(%rsp)
    movdqu %xmm6, 160(%rsp)
    movdqu %xmm7, 176(%rsp)

    movl %r11d, %edi
    call VxDeferredResolve
    movq %rax, %r11

    movq 0(%rsp), %rdi
    movq 8(%rsp), %rsi
    movq 16(%rsp), %rdx
    movq 24(%rsp), %rcx
    movq 32(%rsp), %r8
    movq 40(%rsp), %r9
    movq 48(%rsp), %rax
    movdqu 64(%rsp), %xmm0
    movdqu 80(%rsp), %xmm1
    movdqu 96(%rsp), %xmm2
    movdqu 112(%rsp), %xmm3
    movdqu 128(%rsp), %xmm4
    movdqu 144(%rsp), %xmm5
    movdqu 160(%rsp), %xmm6
    movdqu 176(%rsp), %xmm7
    leave
    .cfi_def_cfa %rsp, 8
    jmp *%r11
    .cfi_endproc
    .size VxDeferredFirstCall, .-VxDeferredFirstCall

    .section .note.GNU-stack, "", @progbits
