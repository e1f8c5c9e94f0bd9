#include "pictures/jpeg/jpeg_least_coded_size.h"

// Every 8x8 block of every component has a DC coefficient, and a whole
// picture codes each block's DC coefficient at least once, with a Huffman code
// of at least one bit: so its coded data holds at least one bit per block.
//
// A sequential file codes each block's AC coefficients too, with one more code
// at least (an end of block), but the bound does not count on it, because it
// must hold for progressive files as well. Their AC scans can cost next to
// nothing: one end-of-band run code stands for up to 32767 blocks of a band
// without a nonzero coefficient. Their DC coefficients cannot be had so
// cheaply: a component's first scan is its DC scan, which codes the DC
// difference of every block of the component with one Huffman code each (a
// run of zero differences has no shorter form), and the later refinement
// scans only add bits.
//
// Blocks are counted per component at the component's own size, the picture's
// size scaled by the component's sampling and rounded up to whole blocks; a
// scan that interleaves components codes the padding blocks of its MCUs as
// well, which only adds to the data.
//
// Arithmetic coding gives no such bound: a run of likely decisions leaves
// zero bits at the end of the data, which the coder drops, so a flat picture
// of any size codes to a handful of bytes.
uint64_t LeastCodedBytes(const jpeg_decompress_struct& Info)
{
    if (Info.arith_code)
        return 0;
    uint64_t Blocks = 0;
    for (int C = 0; C < Info.num_components; ++C)
        Blocks += uint64_t(Info.comp_info[C].width_in_blocks) * Info.comp_info[C].height_in_blocks;
    return (Blocks + 7) / 8;
}

uint64_t DecodedBytes(const jpeg_decompress_struct& Info)
{
    const uint64_t Pixels = uint64_t(Info.image_width) * Info.image_height;
    // A gray bitmap of one byte a pixel and the source buffer of three made
    // from it; a colour bitmap whose memory the source buffer takes over.
    uint64_t Bytes = Pixels * (Info.out_color_space == JCS_GRAYSCALE ? 4 : 3);
    if (jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&Info))) {
        for (int C = 0; C < Info.num_components; ++C)
            Bytes += uint64_t(Info.comp_info[C].width_in_blocks) * Info.comp_info[C].height_in_blocks * DCTSIZE2 *
                     sizeof(JCOEF);
    }
    return Bytes;
}
